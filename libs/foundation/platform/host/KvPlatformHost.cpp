// The platform face on a POSIX host, for the host build (sanitizers, fuzzing, native
// tests): files, the program and the clocks as the host has them, sockets over BSD
// sockets, and no registry (every registry call fails cleanly). File names are taken as
// the game's code writes them: '\' separates folders and letter case does not matter for
// names that exist. The Windows build leaves this folder out.
#include "libs/foundation/platform/KvPlatform.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace KvPlatform
{
namespace
{
// The host spelling of a path: '\' becomes '/', and each part that does not exist as
// written is matched against its folder's entries without regard to letter case.
std::string HostPath(const char* aPath)
{
    // Null becomes an empty path, which is returned as it is.
    std::string path = aPath ? aPath : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // A path that exists as spelled wins at once, so the folder scans below run only for names
    // that differ or are missing.
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) == 0)
        return path;
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t start = path[0] == '/' ? 1 : 0;
    // Resolves one part at a time, each inside the folder already resolved. With data/maps on
    // disk, "Data\Maps" becomes "Data/Maps"; "Data" is matched to "data", then "Maps" is looked up
    // in "data/" and gives "data/maps".
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        const std::string folder = resolved.empty() ? "." : resolved;
        std::string candidate = resolved + part;
        // A part without any match stays as written, so a new file can still be created under its
        // given name in a folder whose case was corrected. Empty parts, from doubled or trailing
        // slashes, are not looked up.
        if (!part.empty() && stat(candidate.c_str(), &info) != 0)
        {
            if (DIR* dir = opendir(folder.c_str()))
            {
                while (dirent* entry = readdir(dir))
                    if (strcasecmp(entry->d_name, part.c_str()) == 0)
                    {
                        candidate = resolved + entry->d_name;
                        break;
                    }
                closedir(dir);
            }
        }
        resolved = candidate;
        if (end == path.size())
            break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

// Splits a pattern into its folder ("." when none) and its last part.
void SplitPattern(const std::string& aPattern, std::string& aFolder, std::string& aName)
{
    const size_t at = aPattern.find_last_of('/');
    // A slash at position 0 is kept as the folder: "/a*" splits into "/" and "a*", while "maps/a*"
    // gives "maps" and "a*".
    aFolder = at == std::string::npos ? "." : aPattern.substr(0, at == 0 ? 1 : at);
    aName = at == std::string::npos ? aPattern : aPattern.substr(at + 1);
}

// Everything that is not a folder counts as a file, devices and pipes included.
PathKind KindOf(const struct stat& aStat)
{
    return S_ISDIR(aStat.st_mode) ? PathKind::Folder : PathKind::File;
}

// Turns errno into the Winsock-style codes callers compare against, so it must run before another
// call can change errno. An unlisted error is shifted by 10000, which keeps it clear of the small
// QNVSocket results: errno 32 gives 10032.
int SocketError()
{
    switch (errno)
    {
        case EWOULDBLOCK: return kSocketWouldBlock;
        case EINPROGRESS: return kSocketInProgress;
        case EBADF:
        case ENOTSOCK: return kSocketNotSocket;
        case ETIMEDOUT: return kSocketTimedOut;
        case ECONNREFUSED: return kSocketConnectionRefused;
        default: return 10000 + errno;
    }
}
} // namespace

std::string FullPath(const char* aName)
{
    if (!aName || !*aName)
        return std::string();
    // Already full: a drive letter (a Windows path, spelled with '\\' as Windows does), or
    // a name from the root.
    if (aName[1] == ':')
    {
        std::string path = aName;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    if (aName[0] == '/' || aName[0] == '\\')
        return aName;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof(folder)))
        return std::string();
    // The name is joined as given: it is neither checked for existence nor cleaned of "..".
    return std::string(folder) + "/" + aName;
}

PathKind KindOfPath(const char* aPath)
{
    struct stat info;
    if (!aPath || stat(HostPath(aPath).c_str(), &info) != 0)
        return PathKind::Missing;
    return KindOf(info);
}

// Only the first match in directory order decides, and that order is not sorted. HostPath corrects
// the folder part; the wildcard part normally matches no entry literally and passes through
// unchanged.
PathKind KindOfFirstMatch(const char* aPattern)
{
    if (!aPattern)
        return PathKind::Missing;
    std::string folder, name;
    SplitPattern(HostPath(aPattern), folder, name);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return PathKind::Missing;
    PathKind kind = PathKind::Missing;
    while (dirent* entry = readdir(dir))
    {
        // A "*" would match these two entries and make an empty folder look as if it held
        // something.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (fnmatch(name.c_str(), entry->d_name, 0) == 0)
        {
            kind = KindOfPath((folder + "/" + entry->d_name).c_str());
            break;
        }
    }
    closedir(dir);
    return kind;
}

bool PathAccessible(const char* aPath, int aMode)
{
    // F_OK is zero, so a mode of 0 tests existence only. Bit 2 asks for writing and bit 4 for
    // reading; 6 asks for both.
    int mode = F_OK;
    if (aMode & 2)
        mode |= W_OK;
    if (aMode & 4)
        mode |= R_OK;
    return aPath && access(HostPath(aPath).c_str(), mode) == 0;
}

// Appends bare names without their folder and does not clear aNames first. The answer tells
// whether an entry matched, not whether a name was added: a pattern that matches only subfolders
// returns true and adds nothing.
bool ListFiles(const std::string& aFolder, const std::string& aPattern, std::vector<std::string>& aNames)
{
    const std::string folder = aFolder.empty() ? std::string("./") : HostPath(aFolder.c_str());
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir))
    {
        if (fnmatch(aPattern.c_str(), entry->d_name, 0) != 0)
            continue;
        found = true;
        if (KindOfPath((folder + "/" + entry->d_name).c_str()) == PathKind::File)
            aNames.push_back(entry->d_name);
    }
    closedir(dir);
    return found;
}

// Makes the last level only; the parent must exist. A folder that is already there counts as
// success, a file of that name does not.
bool CreateFolder(const char* aPath)
{
    if (!aPath || !*aPath)
        return false;
    if (mkdir(HostPath(aPath).c_str(), 0777) == 0)
        return true;
    // errno is tested first, because KindOfPath makes system calls that may overwrite it.
    return errno == EEXIST && KindOfPath(aPath) == PathKind::Folder;
}

FILE* OpenFile(const char* aPath, const char* aMode, int)
{
    return aPath && aMode ? std::fopen(HostPath(aPath).c_str(), aMode) : nullptr;
}

// Answers -1 on failure, which keeps an error apart from an empty file. Bytes still waiting in the
// stream's buffer are not counted.
long FileLength(FILE* aFile)
{
    struct stat info;
    if (!aFile || fstat(fileno(aFile), &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

// Growing a file fills the new part with zeros. The stream's position does not move.
bool SetFileLength(FILE* aFile, long aLength)
{
    return aFile && aLength >= 0 && ftruncate(fileno(aFile), aLength) == 0;
}

std::string ProgramPath()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so the returned length alone marks the end of the text.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

int ShowMessageBox(const char* aText, const char* aCaption)
{
    std::fprintf(stderr, "[%s] %s\n", aCaption ? aCaption : "", aText ? aText : "");
    return 1;
}

void DebuggerOutput(const char* aText)
{
    if (aText)
        std::fputs(aText, stderr);
}

// Replaces each %NAME% pair with the variable's value. With HOME set to /root, "%HOME%/x" becomes
// "/root/x"; an unknown name stays in place with its percent signs. The limit is checked only at
// the end, so aExpanded is filled even when the answer is false.
bool ExpandEnvironment(const std::string& aText, unsigned int aLimit, std::string& aExpanded)
{
    aExpanded.clear();
    for (size_t at = 0; at < aText.size();)
    {
        // A percent sign without a partner, as in "100%", finds no end and is copied like any
        // other character.
        const size_t end = aText[at] == '%' ? aText.find('%', at + 1) : std::string::npos;
        if (end == std::string::npos)
        {
            aExpanded += aText[at++];
            continue;
        }
        const char* value = std::getenv(aText.substr(at + 1, end - at - 1).c_str());
        aExpanded += value ? std::string(value) : aText.substr(at, end - at + 1);
        at = end + 1;
    }
    return aExpanded.size() <= aLimit;
}

bool PerformanceCounter(long long& aTicks)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    // One tick is one nanosecond, which PerformanceFrequency must keep matching: 2 s and 5 ns give
    // 2000000005.
    aTicks = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return true;
}

long long PerformanceFrequency()
{
    return 1000000000LL;
}

unsigned int MillisecondTimer()
{
    long long ticks = 0;
    PerformanceCounter(ticks);
    // The count is cut to the width of unsigned int; at 32 bits it starts again from 0 after about
    // 49.7 days. Compare times by unsigned subtraction, which stays right across one wrap.
    return static_cast<unsigned int>(ticks / 1000000LL);
}

// Clears the key and fails, so on this host QNVRegistryKey's openers return null and no key object
// comes into being.
bool RegistryOpen(HKEY, const char*, RegistryAccess, bool, HKEY& aKey)
{
    aKey = nullptr;
    return false;
}

void RegistryClose(HKEY)
{
}

// The output arguments stay untouched, so callers must look at the result before using them.
bool RegistryValueInfo(HKEY, const char*, RegistryType&, unsigned int&)
{
    return false;
}

bool RegistryRead(HKEY, const char*, RegistryType&, std::vector<unsigned char>&)
{
    return false;
}

bool RegistryWriteText(HKEY, const char*, const char*, int)
{
    return false;
}

bool RegistryWriteNumber(HKEY, const char*, uint32_t)
{
    return false;
}

void SocketsStartup()
{
}

void SocketsCleanup()
{
}

// An address in dotted form is taken directly, without a name lookup. Either way the result is in
// network byte order, and aAddress is written only on success.
int ResolveIPv4(const char* aHost, uint32_t& aAddress)
{
    if (!aHost)
        return kSocketHostNotFound;
    in_addr parsed;
    if (inet_pton(AF_INET, aHost, &parsed) == 1)
    {
        aAddress = parsed.s_addr;
        return 0;
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(aHost, nullptr, &hints, &found) != 0 || !found)
        return kSocketHostNotFound;
    // The address is copied out before the list that holds it is freed.
    aAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return 0;
}

uint16_t PortToNetworkOrder(int aPort)
{
    return htons(static_cast<uint16_t>(aPort));
}

int SocketOpen(bool aStream, uintptr_t& aSocket)
{
    const int handle = socket(AF_INET, aStream ? SOCK_STREAM : SOCK_DGRAM, 0);
    if (handle < 0)
        return SocketError();
    aSocket = static_cast<uintptr_t>(handle) + 1; // 0 stays "no socket"
    return 0;
}

int SocketConnect(uintptr_t aSocket, uint32_t aAddress, uint16_t aPort, unsigned int aTimeoutMs)
{
    // Undoes the offset of one that SocketOpen adds. Descriptor 0 is valid on POSIX, so it travels
    // as 1.
    const int handle = static_cast<int>(aSocket) - 1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = aAddress;
    target.sin_port = aPort;
    // A blocking connect would wait as long as the system likes; without blocking, poll can apply
    // the caller's limit.
    SocketSetBlocking(aSocket, false);
    int result = 0;
    if (connect(handle, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0)
    {
        if (errno != EINPROGRESS)
            result = SocketError();
        else
        {
            // The socket turns writable when the attempt ends, whether it succeeded or failed, so
            // SO_ERROR has to be read to learn which.
            pollfd wait{handle, POLLOUT, 0};
            const int ready = poll(&wait, 1, static_cast<int>(aTimeoutMs));
            if (ready == 0)
                result = kSocketTimedOut;
            else
            {
                int error = 0;
                socklen_t size = sizeof(error);
                getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size);
                // Put into errno so that SocketError can translate it like a direct failure:
                // ECONNREFUSED becomes kSocketConnectionRefused.
                errno = error;
                result = error ? SocketError() : 0;
            }
        }
    }
    // Blocking mode is restored after failure as well as success; QNVSocket's mBlocking counts on
    // it.
    SocketSetBlocking(aSocket, true);
    return result;
}

int SocketClose(uintptr_t aSocket)
{
    // As on Windows, closing wakes a thread that waits on the socket: close alone does not.
    shutdown(static_cast<int>(aSocket) - 1, SHUT_RDWR);
    return close(static_cast<int>(aSocket) - 1) == 0 ? 0 : SocketError();
}

int SocketSend(uintptr_t aSocket, const void* aData, int aLength, int& aSent)
{
    const ssize_t sent =
        send(static_cast<int>(aSocket) - 1, aData, static_cast<size_t>(aLength), MSG_NOSIGNAL);
    aSent = sent > 0 ? static_cast<int>(sent) : 0;
    return sent < 0 ? SocketError() : 0;
}

int SocketReceive(uintptr_t aSocket, void* aBuffer, int aSize, int& aReceived)
{
    const ssize_t received = recv(static_cast<int>(aSocket) - 1, aBuffer, static_cast<size_t>(aSize), 0);
    // No bytes with result 0 means the stream ended; QNVSocket::Receive turns that into its
    // closed-by-peer code.
    aReceived = received > 0 ? static_cast<int>(received) : 0;
    return received < 0 ? SocketError() : 0;
}

int SocketWaitReadable(uintptr_t aSocket, int aSeconds, bool& aReady)
{
    pollfd wait{static_cast<int>(aSocket) - 1, POLLIN, 0};
    // poll counts in milliseconds, so 3 seconds become 3000; zero or less becomes -1, which waits
    // without limit. A hang-up also ends the wait as ready, and the next receive then reports it.
    const int ready = poll(&wait, 1, aSeconds > 0 ? aSeconds * 1000 : -1);
    if (ready < 0)
        return SocketError();
    aReady = ready > 0;
    return 0;
}

int SocketSetBlocking(uintptr_t aSocket, bool aBlocking)
{
    const int handle = static_cast<int>(aSocket) - 1;
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0)
        return SocketError();
    // Starts from the current flags so that the other status flags survive the change.
    return fcntl(handle, F_SETFL, aBlocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0 ? 0
                                                                                             : SocketError();
}

int SocketSetOption(uintptr_t aSocket, int aLevel, int aOption, unsigned char aFlag)
{
    // Widened to int because the on/off options of BSD sockets are read as an int, not as one
    // byte.
    const int value = aFlag;
    return setsockopt(static_cast<int>(aSocket) - 1, aLevel, aOption, &value, sizeof(value)) == 0
               ? 0
               : SocketError();
}

// aPort works both ways: passing 0 lets the system choose a free port, and the number chosen comes
// back. Binding to the loopback address keeps the listener reachable from this machine only.
int SocketListenLoopback(int& aPort, int aBacklog, uintptr_t& aSocket)
{
    aSocket = 0;
    const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return SocketError();
    // Without SO_REUSEADDR no other socket can bind the port while this one holds it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(aPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(handle, aBacklog) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        // Read before close, which may change errno.
        const int error = SocketError();
        close(handle);
        return error;
    }
    aPort = ntohs(address.sin_port);
    aSocket = static_cast<uintptr_t>(handle) + 1;
    return 0;
}

// Blocks until a client arrives, unless the listener was made non-blocking. The new socket is the
// caller's to close.
int SocketAccept(uintptr_t aListener, uintptr_t& aSocket)
{
    aSocket = 0;
    const int handle = accept4(static_cast<int>(aListener) - 1, nullptr, nullptr, SOCK_CLOEXEC);
    if (handle < 0)
        return SocketError();
    aSocket = static_cast<uintptr_t>(handle) + 1;
    return 0;
}

int SocketPollReadable(uintptr_t aSocket, int aMs, bool& aReady)
{
    aReady = false;
    pollfd wait{static_cast<int>(aSocket) - 1, POLLIN, 0};
    // A negative time becomes 0 and returns at once, since poll would take it as endless. This
    // differs from SocketWaitReadable, where 0 waits without limit.
    const int ready = poll(&wait, 1, aMs < 0 ? 0 : aMs);
    if (ready < 0)
        return SocketError();
    aReady = ready > 0;
    return 0;
}

// With aSendOnly the peer sees the end of the stream while its own data can still be received. The
// descriptor stays open either way and still needs SocketClose.
int SocketShutdown(uintptr_t aSocket, bool aSendOnly)
{
    return shutdown(static_cast<int>(aSocket) - 1, aSendOnly ? SHUT_WR : SHUT_RDWR) == 0 ? 0 : SocketError();
}

int SocketSetReceiveBuffer(uintptr_t aSocket, int aBytes)
{
    return setsockopt(static_cast<int>(aSocket) - 1, SOL_SOCKET, SO_RCVBUF, &aBytes, sizeof(aBytes)) == 0
               ? 0
               : SocketError();
}
} // namespace KvPlatform
