#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

// One run of a program as a user runs it, input through a pipe, and all
// that it must print: the tables of every program's behaviour.
struct Case {
    const char* program;
    std::string input;
    std::string out;
    std::string err = "";
    int status = 0;
};

void PrintTo(const Case& c, std::ostream* os);

// Runs the case's program and checks its output, messages and status.
class Program : public testing::TestWithParam<Case> {};
