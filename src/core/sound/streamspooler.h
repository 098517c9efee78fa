#pragma once
// TStreamSpooler: a source of PCM samples that callers pull into their own buffers.

#include <memory>

class TSoundData;

class TStreamSpooler {
public:
    virtual ~TStreamSpooler() = default;
    // Copies up to `bytes` bytes from the read position into `buffer` (zeroing the rest)
    // and stores the count in `written`; true while more samples remain. With `loop` the
    // source wraps to its start to fill the request.
    virtual bool StreamToBuffer(int bytes, void* buffer, unsigned* written, bool loop) = 0;
    virtual void SetPosition(float seconds) = 0;
    virtual float GetLength() = 0;
    // Disposes of the source; a source that owns itself deletes itself here.
    virtual void Destroy() {}
    virtual void Reset() {}
    // The source's stream is paused (it restarts from the first sample): memory kept only to
    // play faster may go. Called on the main thread while nothing pulls from the source.
    virtual void ReleaseCache() {}
    // The sound whose samples these are; null once it is gone.
    virtual std::shared_ptr<TSoundData> GetData() const = 0;
};
