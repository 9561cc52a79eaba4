#!/bin/sh
# Exits 0 where this machine's kernel runs 32-bit x86 Linux programs, 1
# where it does not: an x86-64 kernel built without IA32 emulation, or
# booted with ia32_emulation=0, or a kernel for another CPU. The 32-bit
# x86 builds' tests then run under qemu-i386 and the Windows x64 ones
# under 64-bit Wine alone; the Windows x86 programs cannot run at all.
#
# KERNEL_RUNS_I386=yes or =no in the environment gives the answer instead,
# to try on one kind of kernel the way taken on the other.
case "${KERNEL_RUNS_I386:-}" in
yes) exit 0 ;;
no) exit 1 ;;
esac

# The least 32-bit x86 program, written byte by byte so that no compiler
# is needed: an ELF header, one segment that loads the file itself at
# 0x08048000, and the code at 0x08048054, exit(32) by the old system call
# (mov ebx, 32; mov eax, 1; int 0x80). A kernel that cannot load it
# refuses it (ENOEXEC), and the shell then reads the file as a script and
# fails in another way: only a real run ends with 32.
elf='7f 45 4c 46 01 01 01 00 00 00 00 00 00 00 00 00
     02 00 03 00 01 00 00 00 54 80 04 08 34 00 00 00
     00 00 00 00 00 00 00 00 34 00 20 00 01 00 00 00
     00 00 00 00
     01 00 00 00 00 00 00 00 00 80 04 08 00 80 04 08
     60 00 00 00 60 00 00 00 05 00 00 00 00 10 00 00
     bb 20 00 00 00 b8 01 00 00 00 cd 80'
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
for byte in $elf; do
  # shellcheck disable=SC2059 # the format is the byte, in octal
  printf "\\$(printf %o "0x$byte")"
done >"$dir/exit32"
chmod +x "$dir/exit32"
"$dir/exit32" >/dev/null 2>&1
[ $? -eq 32 ]
