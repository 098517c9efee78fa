#include "core/platform/movieprotocol.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace movie {

TChannel::TChannel(int fd) : mFd(-1) { Reset(fd); }

void TChannel::Reset(int fd) {
    Close();
    mFd = fd;
    mBroken = false;
    if (mFd >= 0) fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL) | O_NONBLOCK);
}

TChannel::~TChannel() { Close(); }

void TChannel::Close() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
    mOut.clear();
    mOutAt = 0;
    mIn.clear();
}

void TChannel::Send(char kind, const std::string& payload) {
    if (!Open()) return;
    const uint32_t length = static_cast<uint32_t>(payload.size() + 1);
    for (int i = 0; i < 4; ++i) mOut += static_cast<char>((length >> (8 * i)) & 0xFF);
    mOut += kind;
    mOut += payload;
    Flush();
}

bool TChannel::Flush() {
    while (Open() && mOutAt < mOut.size()) {
        // MSG_NOSIGNAL: a host gone away is an error here, never a signal that ends the game.
        ssize_t n = send(mFd, mOut.data() + mOutAt, mOut.size() - mOutAt, MSG_NOSIGNAL);
        if (n > 0) {
            mOutAt += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
            mBroken = true;
        }
    }
    if (mOutAt == mOut.size() || mBroken) {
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
    while (Open()) {
        ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
        if (n > 0) {
            mIn.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            mBroken = true;  // closed by the other end, or failed
        }
    }
    size_t at = 0;
    while (mIn.size() - at >= 5) {
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<unsigned char>(mIn[at + i])) << (8 * i);
        if (length == 0 || length > kLargest) {
            mBroken = true;
            mIn.clear();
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
