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
// The host to the game.
constexpr char kReady = 'r';      // the window can be made
constexpr char kFailed = 'f';     // it cannot: the reason, one line ending in "movies are skipped"
constexpr char kLog = 'g';        // a line for the debug log
constexpr char kLocation = 'l';   // the page's new address
constexpr char kDied = 'd';       // the page's process has died
constexpr char kAssetWanted = 'a';  // "id\nname": a file of the asset tree by its virtual name
constexpr char kPicture = 'p';    // "width height\n" then 0xAARRGGBB pixels; empty when hidden

struct TMessage {
    char kind = 0;
    std::string payload;
};

// One end of the socket. Send queues and writes what the socket takes now; Flush writes
// more of the queue; Receive reads what has come and hands out the whole messages.
class TChannel {
public:
    // Takes the descriptor (made non-blocking); Close or the destructor closes it.
    explicit TChannel(int fd = -1);
    ~TChannel();
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    // Closes what it held and takes `fd` instead.
    void Reset(int fd);
    int Fd() const { return mFd; }
    // False once the other end has gone (or the socket failed).
    bool Open() const { return mFd >= 0 && !mBroken; }
    void Close();

    void Send(char kind, const std::string& payload);
    // Writes what the socket takes now; true when the queue is empty.
    bool Flush();
    bool Pending() const { return mOutAt < mOut.size(); }
    // Reads what is there and appends each whole message to `messages`; false once the
    // other end has closed (the messages read before are still handed out).
    bool Receive(std::vector<TMessage>* messages);

    // A message larger than this is a broken peer: the channel closes.
    static constexpr uint32_t kLargest = 256u << 20;

private:
    int mFd;
    bool mBroken = false;
    std::string mOut;
    size_t mOutAt = 0;
    std::string mIn;
};

}  // namespace movie

// The path that an address of the movie scheme names, for the served files:
// "/file/<path>" is a file address of the page, "/ruffle/<name>" a file of the player.
// Percent-decoded; empty for anything else, for a bad or NUL escape, or for a path that
// steps up with "..".
std::string MovieSchemeFilePath(const std::string& uriPath);
