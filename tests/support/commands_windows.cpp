// Programs started with CreateProcessW: UTF-16 arguments quoted as the C runtime
// splits them, standard output and error into files, the environment handed on.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "commands.h"
#include "files.h"
#include "temporary_folder.h"

namespace fixora::test {
namespace {

std::wstring Wide(const std::string& utf8) { return NativePath(utf8).wstring(); }

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring QuoteArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a capture file");
    return Handle(file);
}

// This process's environment with the program's variables put in.
std::wstring Environment(const std::vector<std::string>& variables) {
    std::vector<std::wstring> entries;
    const std::unique_ptr<wchar_t, BOOL (*)(LPWCH)> block(GetEnvironmentStringsW(),
                                                          FreeEnvironmentStringsW);
    for (const wchar_t* entry = block.get(); *entry; entry += wcslen(entry) + 1)
        entries.emplace_back(entry);
    for (const std::string& variable : variables) {
        const std::wstring wide = Wide(variable);
        const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
        std::erase_if(entries, [&](const std::wstring& entry) {
            return _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
        });
        entries.push_back(wide);
    }
    std::wstring result;
    for (const std::wstring& entry : entries) result += entry + L'\0';
    return result + L'\0';
}

// The C runtime's text mode ends console lines in CR LF; the tests compare them with
// LF, as the Linux bytes have them (the import file is read as the bytes it holds).
std::string TextLines(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    }
    return text;
}

}  // namespace

int RunCommand(const std::string& command, std::string* out, std::string* err) {
    TempDir capture;
    const std::string full =
        "( " + command + " ) >\"" + (capture / "out") + "\" 2>\"" + (capture / "err") + "\"";
    // The command interpreter's result is the command's exit code itself.
    const int status = _wsystem(Wide(full).c_str());
    if (out) *out = ReadFile(capture / "out");
    if (err) *err = ReadFile(capture / "err");
    return status;
}

CommandResult Run(const Program& program) {
    if (program.output == Program::Output::Full)
        throw std::logic_error("Windows has no device that is always full");
    TempDir capture;
    const Handle input = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const Handle out = InheritableFile(Wide(capture / "out"), GENERIC_WRITE, CREATE_NEW);
    const Handle err = InheritableFile(Wide(capture / "err"), GENERIC_WRITE, CREATE_NEW);

    std::wstring command_line = QuoteArgument(Wide(program.path));
    for (const std::string& arg : program.args) command_line += L" " + QuoteArgument(Wide(arg));
    std::wstring environment = Environment(program.environment);
    const std::wstring cwd = Wide(program.cwd);

    // Only these handles reach the program: whatever it starts in turn (Wine's desktop
    // process lives on after it) must not hold this process's own output or sockets.
    std::vector<HANDLE> inherited = {input.get(), err.get()};
    if (program.output != Program::Output::Closed) inherited.push_back(out.get());
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> list(size);
    const auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                   inherited.data(), inherited.size() * sizeof(HANDLE), nullptr,
                                   nullptr))
        throw std::runtime_error("cannot list the handles to hand on");
    const std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, void (*)(LPPROC_THREAD_ATTRIBUTE_LIST)>
        attributes_owner(attributes, DeleteProcThreadAttributeList);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.get();
    // Closed: the program gets no standard output handle at all.
    startup.StartupInfo.hStdOutput =
        program.output == Program::Output::Closed ? nullptr : out.get();
    startup.StartupInfo.hStdError = err.get();
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION started{};
    // Under Wine, on a loaded machine, a start can fail with ERROR_INTERNAL_ERROR: the new
    // process died while Wine set it up, before any of the program ran, and the same start
    // a moment later succeeds. Only that error is retried: a program that cannot start
    // still fails the test.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(Wide(program.path).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                           CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                           environment.data(), cwd.empty() ? nullptr : cwd.c_str(),
                           &startup.StartupInfo, &started))
            break;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 5) {
            throw std::runtime_error("cannot start " + program.path + " (" + std::to_string(error) +
                                     ")");
        }
        Sleep(200 * attempt);
    }
    const Handle process(started.hProcess);
    CloseHandle(started.hThread);
    CommandResult run;
    const DWORD wait =
        program.timeout_seconds > 0 ? DWORD(program.timeout_seconds) * 1000 : INFINITE;
    if (WaitForSingleObject(process.get(), wait) == WAIT_TIMEOUT) {
        TerminateProcess(process.get(), 124);
        WaitForSingleObject(process.get(), INFINITE);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    run.status = static_cast<int>(code);
    run.out = TextLines(ReadFile(capture / "out"));
    run.err = TextLines(ReadFile(capture / "err"));
    return run;
}

}  // namespace fixora::test
