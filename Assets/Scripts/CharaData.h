#pragma once
// Which character a rescuable character object is; set in the scene, never changed.
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class CharaData : public tf::Component {
public:
    CharaID charaID = CharaID::ro_m;
};
