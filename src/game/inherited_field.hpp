#pragma once
// A field a behaviour inherits from a shared base (the enemy protocol, the spawn
// lanes, the timed spawners, the defences' contact damage), registered under its
// own member name. The registry's FIELD takes members of the described class only:
// the cast turns the base's member pointer into one of `Self`, which must name the
// class being described.
#include "platform/registry.hpp"

#define INHERITED_FIELD(member) field(#member, static_cast<decltype(Self::member) Self::*>(&Self::member))
