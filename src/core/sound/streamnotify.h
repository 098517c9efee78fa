#pragma once
// TStreamNotify: told when a stream that it listens to has finished.

class TSoundStream;

class TStreamNotify {
public:
    virtual ~TStreamNotify() = default;
    virtual void StreamFinished(TSoundStream* stream) = 0;
};
