// Member-function callbacks, as the scheduler, menus, call-back actions and
// the notification centre take them.
//
// A selector is a member of some class derived from Ref; the macros convert it
// to the base form. NOTE: the conversion is only sound when the object the
// selector is later called on really is of the selector's class.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

using SelSchedule = void (Ref::*)(float dt);
using SelMenuHandler = void (Ref::*)(Ref* sender);
using SelCallFunc = void (Ref::*)();
using SelCallFuncN = void (Ref::*)(Node* node);
using SelCallFuncND = void (Ref::*)(Node* node, void* data);
using SelCallFuncO = void (Ref::*)(Ref* object);
using SelHttpResponse = void (Ref::*)(Ref* client, Ref* response);

}  // namespace engine

#define schedule_selector(S) static_cast<engine::SelSchedule>(&S)
#define menu_selector(S) static_cast<engine::SelMenuHandler>(&S)
#define callfunc_selector(S) static_cast<engine::SelCallFunc>(&S)
#define callfuncN_selector(S) static_cast<engine::SelCallFuncN>(&S)
#define callfuncND_selector(S) static_cast<engine::SelCallFuncND>(&S)
#define callfuncO_selector(S) static_cast<engine::SelCallFuncO>(&S)
#define httpresponse_selector(S) static_cast<engine::SelHttpResponse>(&S)
