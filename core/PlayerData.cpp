/*
 * Leaves the record's JSON conversion, both ways, to the engine's helpers.
 */
#include "core/PlayerData.h"

std::string PlayerData::toText() const { return eng::toJson(*this); }

eng::Parsed<PlayerData> PlayerData::read(std::string_view text) { return eng::fromJson<PlayerData>(text); }
