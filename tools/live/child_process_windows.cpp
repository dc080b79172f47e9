// ChildProcess over CreateProcessW, an anonymous pipe for standard error and the
// process handle. The child gets a process group of its own, so that a Ctrl+Break
// event reaches it alone; that needs a console shared with it.
#include "live/child_process.h"
#include "live/windows_command_line.h"

#include <windows.h>

#include <utility>

namespace tovira::live {

// Owns the process handle and the pipe's read end. Closing the process handle does not end the
// process, which is why ChildProcess stops and waits for a running child before it lets go of
// this.
struct ChildProcess::Handles {
    HANDLE process;
    HANDLE error_output; // the pipe's read end
    DWORD id;
    bool shares_console;
    ~Handles() {
        CloseHandle(error_output);
        CloseHandle(process);
    }
};

namespace {

std::wstring widened(const std::string& text) {
    // The first call, without a buffer, only returns the length needed. The size is passed
    // explicitly, so no terminating null is counted.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string system_message(DWORD error) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of its own buffer in `text`, hence the
    // cast; LocalFree releases it and accepts null. IGNORE_INSERTS is needed because no values are
    // given for placeholders such as %1.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text ? text : "error " + std::to_string(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

std::string start_failed(const std::filesystem::path& program, DWORD error) {
    return "cannot start " + program.string() + ": " + system_message(error);
}

HANDLE null_device(DWORD access, SECURITY_ATTRIBUTES& inherited) {
    return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
}

} // namespace

Result<ChildProcess, std::string> ChildProcess::start(const std::filesystem::path& program,
                                                      const std::vector<std::string>& arguments) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherited, 0)) return start_failed(program, GetLastError());
    // CreatePipe made both ends inheritable. The read end stays with this process: a child holding
    // a copy would keep the pipe open for reading even after the parent is gone.
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    HANDLE input = null_device(GENERIC_READ, inherited);
    HANDLE output = null_device(GENERIC_WRITE, inherited);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = write_end;
    // Without a console of ours the child would open a window of its own.
    const bool shares_console = GetConsoleWindow() != nullptr;
    const DWORD flags = CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT | (shares_console ? 0 : CREATE_NO_WINDOW);
    // CreateProcessW may write into the command line, so it gets a mutable buffer of its own.
    std::wstring command_line = widened(windows_command_line(arguments));
    PROCESS_INFORMATION started{};
    const BOOL created = CreateProcessW(program.wstring().c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                                        nullptr, nullptr, &startup, &started);
    // Read before the CloseHandle calls, which can overwrite the last error.
    const DWORD error = created ? 0 : GetLastError();
    // The child has its own copies now. While this process kept the write end open, the pipe would
    // never report that its writer is gone.
    CloseHandle(write_end);
    CloseHandle(input);
    CloseHandle(output);
    if (!created) {
        CloseHandle(read_end);
        return start_failed(program, error);
    }
    // The thread handle has no use here and would stay open for the player's lifetime.
    CloseHandle(started.hThread);
    return ChildProcess(OwnedHandles(new Handles(started.hProcess, read_end, started.dwProcessId, shares_console)));
}

void ChildProcess::drain(int wait_ms) {
    DWORD available = 0;
    // ReadFile on an empty pipe would block, so the pipe is peeked first. With nothing to read,
    // the wait is on the process and not the pipe: the child's end wakes wait() at once, while
    // output arriving meanwhile is picked up by the next drain.
    if (!PeekNamedPipe(handles_->error_output, nullptr, 0, nullptr, &available, nullptr) || available == 0) {
        if (wait_ms > 0) WaitForSingleObject(handles_->process, static_cast<DWORD>(wait_ms));
        return;
    }
    std::string chunk(available, '\0');
    DWORD read = 0;
    if (ReadFile(handles_->error_output, chunk.data(), available, &read, nullptr)) pending_output_.append(chunk, 0, read);
}

std::optional<int> ChildProcess::poll_exit() {
    if (status_ || !handles_) return status_;
    DWORD code = 0;
    // The zero timeout asks whether the process has ended without blocking. The exit code alone
    // could not tell, since a running process reports STILL_ACTIVE, a number a program may also
    // exit with.
    if (WaitForSingleObject(handles_->process, 0) == WAIT_OBJECT_0 && GetExitCodeProcess(handles_->process, &code)) {
        status_ = static_cast<int>(code);
    }
    return status_;
}

void ChildProcess::request_stop() {
    if (!handles_ || poll_exit()) return;
    // The C runtime turns Ctrl+Break into SIGBREAK, which the capture takes as a stop.
    if (handles_->shares_console && GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, handles_->id)) return;
    // Ends the child at once, with no chance to clean up. 128 + 15 is 143, the status the POSIX
    // side reports for a child ended by SIGTERM.
    TerminateProcess(handles_->process, 128 + 15);
}

void ChildProcess::HandlesDeleter::operator()(Handles* handles) const { delete handles; }

} // namespace tovira::live
