// The platform face: every call of the foundation into the operating system goes through
// these functions (files, folders, the program, the clocks, the registry and sockets), and
// no other file of the foundation or the engine core includes a system header. Plain types
// only; the Windows side lives in libs/foundation/platform/win32/, one file per concern.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The registry's key handle, as the system declares it (no definition needed here).
struct HKEY__;
typedef struct HKEY__* HKEY;

namespace KvPlatform
{
// ---- Files and folders (win32/PlatformFiles.cpp) ----

// The full path of a name completed against the current folder, in the system's spelling;
// empty when it cannot be completed.
std::string FullPath(const char* aName);

enum class PathKind
{
    Missing,
    File,
    Folder
};
PathKind KindOfPath(const char* aPath);
// The kind of the first entry the system lists for a path that may hold '*' and '?'.
PathKind KindOfFirstMatch(const char* aPattern);

// True when the path exists with the asked access (the run-time library's access modes:
// 0 existence, 2 write, 4 read, 6 both).
bool PathAccessible(const char* aPath, int aMode);

// Appends the names (without folder) of the files, not folders, that match aPattern ('*'
// and '?') in aFolder, in the order the system lists them. False only when the search found
// nothing at all.
bool ListFiles(const std::string& aFolder, const std::string& aPattern, std::vector<std::string>& aNames);

// Makes one folder whose parent exists. True when it was made or already stands as a
// folder; false when its parent is missing or something else stands in its place.
bool CreateFolder(const char* aPath);

// Share modes of OpenFile, with the run-time library's values.
const int kShareDenyAll = 0x10;
const int kShareDenyWrite = 0x20;
const int kShareDenyRead = 0x30;
const int kShareDenyNone = 0x40;

// fopen with a share mode that keeps other openers out while the file is open.
FILE* OpenFile(const char* aPath, const char* aMode, int aShare);
// Length of an open file in bytes (buffered writes are the caller's to flush); -1 on failure.
long FileLength(FILE* aFile);
// Cuts or extends an open, flushed file to aLength bytes.
bool SetFileLength(FILE* aFile, long aLength);

// ---- The program (win32/PlatformProgram.cpp) ----

// The running program's full path; empty on failure.
std::string ProgramPath();
// A message box with an OK button, no owner and the topmost style; the pressed button
// (1 for OK).
int ShowMessageBox(const char* aText, const char* aCaption);
// Sends a text to the debugger output.
void DebuggerOutput(const char* aText);
// The text with its %NAME% environment references replaced; false when the result would
// be longer than aLimit characters.
bool ExpandEnvironment(const std::string& aText, unsigned int aLimit, std::string& aExpanded);

// ---- Clocks (win32/PlatformClock.cpp) ----

// The high-resolution counter; false when the machine has none.
bool PerformanceCounter(long long& aTicks);
// Ticks of that counter per second; 0 when there is none.
long long PerformanceFrequency();
// The multimedia timer: milliseconds since the system started, wrapping at 2^32.
unsigned int MillisecondTimer();

// ---- Registry (win32/PlatformRegistry.cpp) ----

enum class RegistryAccess
{
    Read,      // reading only
    ReadWrite, // reading and writing values
    All        // every right of the key
};

// Opens aPath below aRoot (such as HKEY_CURRENT_USER) with the access; with aCreate the
// key and its missing parents are created. False when the key cannot be had.
bool RegistryOpen(HKEY aRoot, const char* aPath, RegistryAccess aAccess, bool aCreate, HKEY& aKey);
void RegistryClose(HKEY aKey);

enum class RegistryType
{
    Text,           // a text with its terminator
    ExpandableText, // a text with %NAME% references
    Number,         // a 32-bit number, little-endian
    Other
};

// Size and type of a value; false when it does not exist.
bool RegistryValueInfo(HKEY aKey, const char* aName, RegistryType& aType, unsigned int& aSize);
// The value's bytes and type; false when it does not exist or cannot be read.
bool RegistryRead(HKEY aKey, const char* aName, RegistryType& aType, std::vector<unsigned char>& aData);
// Stores aLength characters and the terminator that follows them as a text value.
bool RegistryWriteText(HKEY aKey, const char* aName, const char* aText, int aLength);
bool RegistryWriteNumber(HKEY aKey, const char* aName, uint32_t aValue);

// ---- Sockets (win32/PlatformSockets.cpp) ----
// A socket is a non-zero number, 0 for none. Results are 0 for success or a Winsock error
// number (10000 and above), the numbers the socket's users see.

const int kSocketWouldBlock = 10035;
const int kSocketInProgress = 10036;
const int kSocketNotSocket = 10038;
const int kSocketTypeNotSupported = 10044;
const int kSocketAddressNotAvailable = 10049;
const int kSocketTimedOut = 10060;
const int kSocketConnectionRefused = 10061;
const int kSocketHostNotFound = 11001;
const int kSocketNoData = 11004;

// Counted start and end of the socket layer: the first start and the last end talk to the
// system.
void SocketsStartup();
void SocketsCleanup();

// The IPv4 address of a host name or dotted address, in network byte order.
int ResolveIPv4(const char* aHost, uint32_t& aAddress);
// A port number in network byte order.
uint16_t PortToNetworkOrder(int aPort);

// A new blocking TCP (aStream) or UDP socket.
int SocketOpen(bool aStream, uintptr_t& aSocket);
// Connects without blocking and waits at most aTimeoutMs for the outcome (kSocketTimedOut
// when none came); the socket is blocking again afterwards.
int SocketConnect(uintptr_t aSocket, uint32_t aAddress, uint16_t aPort, unsigned int aTimeoutMs);
// Closing wakes every thread that waits on the socket (in a receive or a wait).
int SocketClose(uintptr_t aSocket);
// One send or receive call; the count is 0 after an error, and a receive count of 0 means
// the peer closed the connection.
int SocketSend(uintptr_t aSocket, const void* aData, int aLength, int& aSent);
int SocketReceive(uintptr_t aSocket, void* aBuffer, int aSize, int& aReceived);
// Waits until the socket is readable, at most aSeconds (0: without limit); aReady false
// when the time ran out.
int SocketWaitReadable(uintptr_t aSocket, int aSeconds, bool& aReady);
int SocketSetBlocking(uintptr_t aSocket, bool aBlocking);
// A one-byte option (such as TCP_NODELAY: level 6, option 1).
int SocketSetOption(uintptr_t aSocket, int aLevel, int aOption, unsigned char aFlag);

// The server side, for local peers (test servers, the local update server).
// A TCP socket listening on 127.0.0.1:aPort (0: a free port the system picks) that no
// other socket may share the port with; aPort is set to the port taken.
int SocketListenLoopback(int& aPort, int aBacklog, uintptr_t& aSocket);
// The next waiting connection of a listening socket (blocking).
int SocketAccept(uintptr_t aListener, uintptr_t& aSocket);
// Waits until the socket is readable (a listener: a connection waits), at most aMs.
int SocketPollReadable(uintptr_t aSocket, int aMs, bool& aReady);
// Ends sending (aSendOnly) or both directions; a thread blocked on the socket wakes up.
int SocketShutdown(uintptr_t aSocket, bool aSendOnly);
// The socket's receive buffer size in bytes.
int SocketSetReceiveBuffer(uintptr_t aSocket, int aBytes);
} // namespace KvPlatform
