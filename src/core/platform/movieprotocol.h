#pragma once
// What the game and its movie host say to each other. Movies play in a program of their own
// (kxmoviehost: a web view and its toolkit), started when a movie is to play and ended a
// few seconds after the last one: the game never loads the web view's libraries, and their
// memory goes back to the system once the movies are over.
//
// The two talk over a stream socket in messages: a 4-byte length (little-endian, of what
// follows), a kind byte, then the payload. Neither side ever waits on the other: what cannot
// be written yet waits in the channel's queue, and what has been read is kept until a whole
// message is there. This file needs nothing of the engine: the host program builds it too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace movie {

// The game to the host.
constexpr char kShow = 'S';       // "xid": show the window over the game window (X window id, decimal)
constexpr char kHide = 'H';       // hide the window, load a blank page
constexpr char kLoad = 'L';       // the page's HTML
constexpr char kServe = 'V';      // a path the page may read (the movie's temporary files)
constexpr char kUnserve = 'U';
constexpr char kAsset = 'R';      // "id\n+" then the file's bytes, or "id\n-" when there is no such file
constexpr char kSnapshot = 'P';   // asks for a frame of the window
constexpr char kPing = 'i';       // asks the host to answer kPong: it is still there
// The host to the game.
constexpr char kHello = 'h';      // the host has started and is making its window
constexpr char kReady = 'r';      // the window can be made
constexpr char kFailed = 'f';     // it cannot: the reason, one line ending in "movies are skipped"
constexpr char kLog = 'g';        // a line for the debug log
constexpr char kLocation = 'l';   // the page's new address
constexpr char kDied = 'd';       // the page's process has died
constexpr char kAssetWanted = 'a';  // "id\nname": a file of the asset tree by its virtual name
constexpr char kPicture = 'p';    // "width height\n" then 0xAARRGGBB pixels; empty when hidden
constexpr char kPong = 'o';       // the answer to kPing

struct TMessage {
    char kind = 0;
    std::string payload;
};

// One end of the socket. Send queues and writes what the socket takes now; Flush writes
// more of the queue; Receive reads what has come and hands out the whole messages. Both
// are bounded: the queue holds at most kQueueLimit bytes (past it the other end is taken
// for one that no longer reads, and the channel closes), a message may be at most
// `largestIn` bytes long, and one Receive reads at most kReadBudget bytes.
class TChannel {
public:
    // Takes the descriptor (made non-blocking); Close or the destructor closes it.
    explicit TChannel(int fd = -1, uint32_t largestIn = kLargest);
    ~TChannel();
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    // Closes what it held and takes `fd` instead.
    void Reset(int fd);
    int Fd() const { return mFd; }
    // False once the other end has gone (or the socket failed, or the peer broke the rules).
    bool Open() const { return mFd >= 0 && !mBroken; }
    void Close();

    // False when the message was not queued: the channel is closed, a write has failed (the
    // other end has gone; Receive still hands out what it sent), the message is larger
    // than kLargest (the channel stays open), or the queue would pass kQueueLimit (the
    // channel closes; Fault says so). A message always fits into an empty queue.
    bool Send(char kind, const std::string& payload);
    // Writes what the socket takes now; true when the queue is empty.
    bool Flush();
    bool Pending() const { return mOutAt < mOut.size(); }
    // The bytes queued and not yet written.
    size_t Queued() const { return mOut.size() - mOutAt; }
    // Reads what is there and appends each whole message to `messages`; false once the
    // other end has closed (the messages read before are still handed out).
    bool Receive(std::vector<TMessage>* messages);
    // Why the channel closed, as what the other end did ("sent a message of ..."); empty
    // while it is open and when the other end simply closed its end.
    const std::string& Fault() const { return mFault; }

    // The protocol's largest message (the length field's limit).
    static constexpr uint32_t kLargest = 256u << 20;
    static constexpr size_t kQueueLimit = 8u << 20;
    static constexpr size_t kReadBudget = 4u << 20;

private:
    void Fail(std::string why);

    int mFd;
    uint32_t mLargestIn;
    bool mBroken = false;
    bool mWriteGone = false;  // a write failed: nothing more is sent, what came is still read
    std::string mFault;
    std::string mOut;
    size_t mOutAt = 0;
    std::string mIn;
};

}  // namespace movie

// The path that an address of the movie scheme names, for the served files:
// "/file/<path>" is a file address of the page, "/ruffle/<name>" a file of the player.
// Percent-decoded; empty for anything else, for a bad escape, for a control byte (NUL
// included, written or escaped), or for a path that steps up with "..".
std::string MovieSchemeFilePath(const std::string& uriPath);
// True for a name that stays in the asset tree, the only files the host is served: a
// relative path of plain parts (none empty, "." or ".."), with no ":" (the engine's player
// folders and raw disk paths), no backslash and no control bytes.
bool IsAssetTreeName(const std::string& name);
