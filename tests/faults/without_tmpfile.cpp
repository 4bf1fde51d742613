// without-tmpfile COMMAND [ARGUMENTS...]: runs COMMAND as on a file system without
// files that have no name (vfat on a USB stick, many network shares): every open with
// O_TMPFILE fails with EOPNOTSUPP, as such a file system answers. Everything else,
// and the program under test itself, stay as they are.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "without-tmpfile: no seccomp architecture for this machine"
#endif

// The flag bit that makes an open one of a file without a name (O_TMPFILE also holds
// O_DIRECTORY, which a plain open of a folder has too).
constexpr unsigned kTmpfileBit = O_TMPFILE & ~O_DIRECTORY;

// The flags argument (the low half, little-endian) of the call being made.
constexpr unsigned FlagsArgument(unsigned index) {
    return offsetof(seccomp_data, args) + index * sizeof(__u64);
}

// One check: an open whose flags hold the bit fails with EOPNOTSUPP.
void RefuseTmpfile(std::vector<sock_filter>& program, unsigned call, unsigned flags_index) {
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 3));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, FlagsArgument(flags_index)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, kTmpfileBit, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: without-tmpfile COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    RefuseTmpfile(program, __NR_openat, 2);
#ifdef __NR_open
    RefuseTmpfile(program, __NR_open, 1);
#endif
    // openat2 keeps its flags in a structure the filter cannot read: refused as a
    // kernel without it would, so that a caller falls back to openat.
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat2, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));

    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        std::fprintf(stderr, "without-tmpfile: cannot install the filter: %s\n",
                     std::strerror(errno));
        return 126;
    }
    ::execvp(argv[1], argv + 1);
    std::fprintf(stderr, "without-tmpfile: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
