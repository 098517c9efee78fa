/*
 * Serves a sound's samples by copying them out of its decoded block, in several pieces when a
 * looping request crosses the end. Each method locks the weak reference first and so holds the
 * data until it returns. Copying and seeking share one byte position, which seeking puts on a
 * frame boundary.
 */
#include "core/sound/memspooler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/sound/sounddata.h"

bool TMemSpooler::StreamToBuffer(int bytes, void* buffer, unsigned* written, bool loop) {
    if (written) *written = 0;
    std::shared_ptr<TSoundData> data = mData.lock();
    if (!data) return false;
    if (bytes <= 0 || !buffer) return mPosition < data->mDecoded;

    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, static_cast<size_t>(bytes));
    const int32_t end = data->mBuffer ? data->mDecoded : 0;
    mPosition = std::clamp(mPosition, 0, end);

    // Wrapping is a loop, not a recursion: a source with no samples ends at once.
    int32_t total = 0;
    for (;;) {
        int32_t want = bytes - total;
        int32_t avail = end - mPosition;
        // A request ending exactly on the last byte still returns true. With 10 bytes, position 6
        // and 12 wanted in a loop, 4 are copied, the position wraps, and 8 more leave it at 8.
        if (want <= avail) {
            std::memcpy(out + total, data->mBuffer.get() + mPosition, static_cast<size_t>(want));
            mPosition += want;
            total += want;
            if (written) *written = static_cast<unsigned>(total);
            return true;
        }
        if (avail > 0) std::memcpy(out + total, data->mBuffer.get() + mPosition, static_cast<size_t>(avail));
        total += avail;
        mPosition = end;
        if (!loop || end == 0) {
            if (written) *written = static_cast<unsigned>(total);
            return false;
        }
        mPosition = 0;
    }
}

void TMemSpooler::SetPosition(float seconds) {
    std::shared_ptr<TSoundData> data = mData.lock();
    if (!data || data->FrameBytes() == 0) {
        mPosition = 0;
        return;
    }
    const int64_t frames = data->mDecoded / data->FrameBytes();
    double frame = std::isfinite(seconds) ? std::trunc(static_cast<double>(seconds) * data->mRate) : 0.0;
    // Clamping precedes the integer conversion, which a huge time would overflow. At 44100 Hz with
    // 4-byte frames, 0.5 s becomes byte 88200.
    frame = std::clamp(frame, 0.0, static_cast<double>(frames));
    mPosition = static_cast<int32_t>(static_cast<int64_t>(frame) * data->FrameBytes());
}

float TMemSpooler::GetLength() {
    std::shared_ptr<TSoundData> data = mData.lock();
    return data ? static_cast<float>(data->mDuration) : 0.0f;
}
