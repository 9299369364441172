#pragma once
// Console activity data; no behaviour on this platform.
class PS5UDSManager {};
