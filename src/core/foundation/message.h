#pragma once
// TMessage: what windows, controls and scripts send each other. Queued and delivered by
// the window manager; a message without a target goes to the focus window, else to the
// top modal window.

#include "core/foundation/classid.h"
#include "core/foundation/str.h"

class TWindow;

class TMessage {
public:
    enum EMessageType {
        kGeneric = 0,
        kCloseWindow = 1,
        kDefaultAction = 2,
        kButtonPress = 3,
        kPressAnyKey = 4,
        kQuitNow = 5,
        kModalClosed = 6,
        kTextEditChanged = 7,
        kCommandOnly = 8,
        kSliderValChanged = 9,
        kSliderMouseUp = 10,
        kSliderPageUp = 11,
        kSliderPageDown = 12,
        kUserMessageBase = 1000,
    };

    TMessage(int type = kGeneric, str name = str(), TWindow* target = nullptr)
        : mType(type), mName(name), mTarget(target) {}
    virtual ~TMessage() = default;

    virtual const char* GetTypeName() const { return "TMessage"; }
    virtual bool IsKindOf(TClassId id) const { return id == ClassId(); }
    static TClassId ClassId();

    int mType;
    str mName;
    TWindow* mTarget;
};
