/*
 * Puts a fixed tag before each message: "ready" is logged as "[Mirvex] ready".
 */
#include "platform/PS5LogHelper.h"

#include "engine/log/log.h"

namespace {
constexpr std::string_view kTag = "[Mirvex]";
}  // namespace

void PS5LogHelper::LogTaggedMessage(std::string_view message) { eng::logDebug(kTag, ' ', message); }
