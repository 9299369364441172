#pragma once
// Console saving; no behaviour on this platform.
class SaveSystemSwitchConnector {};
