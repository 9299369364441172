#pragma once
// The console trophy manager. There is no instance on this platform, so every
// request through it ends at the missing instance.
class PS5TrophyManager {
 public:
  static PS5TrophyManager* m_instance;  // never set on this platform
  static PS5TrophyManager* Instance() { return m_instance; }
  void UnlockTrophy(int trophyId) { (void)trophyId; }
};
