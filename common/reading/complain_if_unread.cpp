/*
 * Turns a read's status into one message on standard error, or into none for ok.
 */
#include "reading/complain_if_unread.hpp"

#include "streams/diagnostics.hpp"

#include <cstring>

bool complain_if_unread(ReadStatus status, const Input& in, std::string_view what, std::string_view kind)
{
    switch (status) {
    case ReadStatus::ok:
        return false;
    case ReadStatus::ended:
        complain(what, " is missing: the input ended");
        break;
    case ReadStatus::invalid:
        complain(what, " is not ", kind);
        break;
    case ReadStatus::failed:
        complain("read error: ", std::strerror(in.error()));
        break;
    }
    // Only the three failing cases get here, each after its message.
    return true;
}
