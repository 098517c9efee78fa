#pragma once
// TMemSpooler: the PCM source over a sound's decoded data. It holds the data weakly, so
// a source outliving its sound yields nothing.

#include <cstdint>
#include <memory>

#include "core/sound/streamspooler.h"

class TSoundData;

class TMemSpooler : public TStreamSpooler {
public:
    explicit TMemSpooler(std::weak_ptr<TSoundData> data) : mData(std::move(data)) {}

    bool StreamToBuffer(int bytes, void* buffer, unsigned* written, bool loop) override;
    // Moves to the frame at that time, kept inside the decoded data.
    void SetPosition(float seconds) override;
    float GetLength() override;
    void Destroy() override { delete this; }

    std::shared_ptr<TSoundData> GetData() const override { return mData.lock(); }
    int32_t GetPosition() const { return mPosition; }

private:
    std::weak_ptr<TSoundData> mData;
    int32_t mPosition = 0;  // bytes from the first sample
};
