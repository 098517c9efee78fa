#include "core/platform/movieprotocol.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace movie {

TChannel::TChannel(int fd, uint32_t largestIn) : mFd(-1), mLargestIn(largestIn) { Reset(fd); }

void TChannel::Reset(int fd) {
    Close();
    mFd = fd;
    mBroken = mWriteGone = false;
    mFault.clear();
    if (mFd >= 0) fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL) | O_NONBLOCK);
}

TChannel::~TChannel() { Close(); }

void TChannel::Close() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
    mOut.clear();
    mOut.shrink_to_fit();
    mOutAt = 0;
    mIn.clear();
    mIn.shrink_to_fit();
}

void TChannel::Fail(std::string why) {
    if (!mBroken && mFault.empty()) mFault = std::move(why);
    mBroken = true;
    mOut.clear();
    mOut.shrink_to_fit();
    mOutAt = 0;
}

bool TChannel::Send(char kind, const std::string& payload) {
    if (!Open() || mWriteGone || payload.size() >= kLargest) return false;
    if (Queued() > 0 && Queued() + payload.size() + 5 > kQueueLimit) {
        Fail("did not read what it was sent (" + std::to_string(Queued() >> 10) + " kB were waiting, " +
             std::to_string(kQueueLimit >> 20) + " MB are the most)");
        return false;
    }
    const uint32_t length = static_cast<uint32_t>(payload.size() + 1);
    for (int i = 0; i < 4; ++i) mOut += static_cast<char>((length >> (8 * i)) & 0xFF);
    mOut += kind;
    mOut += payload;
    Flush();
    return !mWriteGone;
}

bool TChannel::Flush() {
    while (Open() && !mWriteGone && mOutAt < mOut.size()) {
        // MSG_NOSIGNAL: a peer gone away is an error here, never a signal that ends the program.
        ssize_t n = send(mFd, mOut.data() + mOutAt, mOut.size() - mOutAt, MSG_NOSIGNAL);
        if (n > 0) {
            mOutAt += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
            // The other end has gone, or no longer reads. What it wrote before is still read
            // (its last words, its last address): Receive closes the channel at their end.
            mWriteGone = true;
        }
    }
    if (mOutAt == mOut.size() || mBroken || mWriteGone) {
        mOut.clear();
        mOutAt = 0;
    } else if (mOutAt > (1u << 20) && mOutAt * 2 > mOut.size()) {
        mOut.erase(0, mOutAt);  // keeps the queue from growing with what has gone
        mOutAt = 0;
    }
    return !Pending();
}

bool TChannel::Receive(std::vector<TMessage>* messages) {
    char buffer[64 * 1024];
    // A peer that writes without pause is read in portions: the caller's loop goes on.
    size_t read = 0;
    while (Open() && read < kReadBudget) {
        ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
        if (n > 0) {
            mIn.append(buffer, static_cast<size_t>(n));
            read += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            mBroken = true;  // closed by the other end, or failed
        }
    }
    size_t at = 0;
    while (mIn.size() - at >= 4) {
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<unsigned char>(mIn[at + i])) << (8 * i);
        // A length is judged as soon as it has come, before its message is waited for.
        if (length == 0 || length > mLargestIn) {
            Fail(length == 0 ? std::string("sent a message without a kind (length 0)")
                             : "sent a message of " + std::to_string(length) + " bytes, more than the " +
                                   std::to_string(mLargestIn) + " the channel takes");
            mIn.clear();
            mIn.shrink_to_fit();
            return false;
        }
        if (mIn.size() - at - 4 < length) break;
        TMessage message;
        message.kind = mIn[at + 4];
        message.payload.assign(mIn, at + 5, length - 1);
        messages->push_back(std::move(message));
        at += 4 + length;
    }
    mIn.erase(0, at);
    return Open();
}

}  // namespace movie

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string MovieSchemeFilePath(const std::string& uriPath) {
    std::string path;
    for (size_t i = 0; i < uriPath.size(); ++i) {
        if (uriPath[i] != '%') {
            path += uriPath[i];
            continue;
        }
        int hi = i + 2 < uriPath.size() ? HexValue(uriPath[i + 1]) : -1;
        int lo = hi >= 0 ? HexValue(uriPath[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return std::string();  // a bad escape or an escaped NUL
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // No control byte (a NUL would cut the path short where it is used), however written.
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F) return std::string();
    // No step up anywhere, however it was written.
    if (path.find("/../") != std::string::npos || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
        return std::string();
    if (path.compare(0, 8, "/ruffle/") == 0) {
        std::string name = path.substr(8);
        if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return std::string();
        return path;
    }
    if (path.compare(0, 6, "/file/") == 0) return path.substr(5);
    return std::string();
}

bool IsAssetTreeName(const std::string& name) {
    if (name.empty()) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == ':' || c == '\\') return false;
    return true;
}
