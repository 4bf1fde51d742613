// The Windows benchmark's durable floor: writes SIZE bytes to a new file beside FILE
// and makes them durable the way the export replaces its import file: written,
// FlushFileBuffers, renamed over FILE through its own handle (SetFileInformationByHandle,
// FileRenameInfo with ReplaceIfExists), closed. The options try other forms of the same
// write:
//   --chunk BYTES      bytes per WriteFile (default 1 MiB, the export's)
//   --write-through    FILE_FLAG_WRITE_THROUGH on the new file
//   --overlapped N     FILE_FLAG_OVERLAPPED with N writes in flight
//   --flush-every B    a second thread calls FlushFileBuffers after each B bytes written
//                      (the writeback of the file started while it is written; under Wine
//                      only: Windows serialises the I/O of a synchronous handle)
// Prints the seconds of each phase (write, flush, close, move) on one line; the move
// comes before the close, as in the export.
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<double>(value.QuadPart);
    }();
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return static_cast<double>(value.QuadPart) / frequency;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "durable-write: %s failed (%lu)\n", what, GetLastError());
    std::exit(1);
}

// Sequential writes, one at a time; with flush_every, a second thread flushes behind.
void WritePlain(HANDLE file, unsigned long long size, DWORD chunk, unsigned long long flush_every) {
    std::mutex mutex;
    std::condition_variable progress;
    unsigned long long done = 0;
    bool finished = false;
    std::thread flusher;
    if (flush_every > 0) {
        flusher = std::thread([&] {
            unsigned long long flushed = 0;
            std::unique_lock lock(mutex);
            for (;;) {
                progress.wait(lock, [&] { return finished || done - flushed >= flush_every; });
                if (finished) return;
                flushed = done;
                lock.unlock();
                if (!FlushFileBuffers(file)) Fail("FlushFileBuffers");
                lock.lock();
            }
        });
    }
    std::vector<char> buffer(chunk, 'x');
    while (size > 0) {
        const DWORD part = size < chunk ? static_cast<DWORD>(size) : chunk;
        DWORD written = 0;
        if (!WriteFile(file, buffer.data(), part, &written, nullptr) || written == 0) {
            Fail("WriteFile");
        }
        size -= written;
        if (flush_every > 0) {
            std::lock_guard lock(mutex);
            done += written;
            progress.notify_one();
        }
    }
    if (flush_every > 0) {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        progress.notify_one();
        flusher.join();
    }
}

// Up to `depth` writes in flight at their own offsets, each with its own buffer.
void WriteOverlapped(HANDLE file, unsigned long long size, DWORD chunk, int depth) {
    struct Slot {
        OVERLAPPED overlapped{};
        std::vector<char> buffer;
        DWORD length = 0;
        bool busy = false;
    };
    std::vector<Slot> slots(static_cast<std::size_t>(depth));
    for (Slot& slot : slots) {
        slot.buffer.assign(chunk, 'x');
        slot.overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (slot.overlapped.hEvent == nullptr) Fail("CreateEventW");
    }
    auto finish = [&](Slot& slot) {
        DWORD written = 0;
        if (!GetOverlappedResult(file, &slot.overlapped, &written, TRUE) ||
            written != slot.length) {
            Fail("GetOverlappedResult");
        }
        slot.busy = false;
    };
    unsigned long long offset = 0;
    for (std::size_t next = 0; offset < size; next = (next + 1) % slots.size()) {
        Slot& slot = slots[next];
        if (slot.busy) finish(slot);
        const unsigned long long left = size - offset;
        slot.length = left < chunk ? static_cast<DWORD>(left) : chunk;
        slot.overlapped.Offset = static_cast<DWORD>(offset);
        slot.overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
        ResetEvent(slot.overlapped.hEvent);
        if (!WriteFile(file, slot.buffer.data(), slot.length, nullptr, &slot.overlapped) &&
            GetLastError() != ERROR_IO_PENDING) {
            Fail("WriteFile");
        }
        slot.busy = true;
        offset += slot.length;
    }
    for (Slot& slot : slots) {
        if (slot.busy) finish(slot);
        CloseHandle(slot.overlapped.hEvent);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs(
            "usage: durable-write FILE SIZE [--chunk BYTES] [--write-through] [--overlapped N]\n"
            "                    [--flush-every BYTES]\n",
            stderr);
        return 2;
    }
    const std::wstring target = argv[1];
    const unsigned long long size = std::wcstoull(argv[2], nullptr, 10);
    DWORD chunk = 1u << 20;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    int depth = 0;
    unsigned long long flush_every = 0;
    for (int i = 3; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--chunk" && i + 1 < argc) {
            chunk = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        } else if (option == L"--write-through") {
            flags |= FILE_FLAG_WRITE_THROUGH;
        } else if (option == L"--flush-every" && i + 1 < argc) {
            flush_every = std::wcstoull(argv[++i], nullptr, 10);
        } else if (option == L"--overlapped" && i + 1 < argc) {
            depth = static_cast<int>(std::wcstol(argv[++i], nullptr, 10));
            flags |= FILE_FLAG_OVERLAPPED;
        } else {
            std::fputs("durable-write: unknown option\n", stderr);
            return 2;
        }
    }
    if (chunk == 0 || (flags & FILE_FLAG_OVERLAPPED && depth < 1)) {
        std::fputs("durable-write: bad number\n", stderr);
        return 2;
    }

    const std::wstring temporary = target + L".new";
    const double start = Now();
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                    nullptr, CREATE_ALWAYS, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("CreateFileW");
    if (depth > 0) {
        WriteOverlapped(file, size, chunk, depth);
    } else {
        WritePlain(file, size, chunk, flush_every);
    }
    const double written = Now();
    if (!FlushFileBuffers(file)) Fail("FlushFileBuffers");
    const double flushed = Now();
    const std::size_t name_bytes = target.size() * sizeof(wchar_t);
    std::string rename_buffer(sizeof(FILE_RENAME_INFO) + name_bytes, '\0');
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(rename_buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, target.data(), name_bytes);
    if (!SetFileInformationByHandle(file, FileRenameInfo, rename,
                                    static_cast<DWORD>(rename_buffer.size()))) {
        Fail("SetFileInformationByHandle");
    }
    const double moved = Now();
    if (!CloseHandle(file)) Fail("CloseHandle");
    const double closed = Now();
    std::printf("write %.3f flush %.3f close %.3f move %.3f\n", written - start, flushed - written,
                closed - moved, moved - flushed);
    return 0;
}
