#pragma once
// The save-slot keeper. The first one created becomes `instance` and lives for the
// whole run (a later one, from a scene loaded again, removes its own object); it keeps
// the current slot key and the continue flag for the play scene, detects the
// language, fills the title's three slot panels, deletes slots, writes the game
// controller's state into the current slot at a bed and reads it back on a continue.
//
// Stored (the platform's key-value store, each write flushed at once): the slots
// "savegame1" to "savegame3" and the language record "lang", each a PlayerData as
// compact JSON. A stored value that is damaged (it fails the store's check, or it is
// not a record) is never handed to the controller: reading it logs one error naming
// its key, its slot panel shows "?", and a bed save first copies its text to
// "<slot>.damaged" before replacing it.
//
// Names from a record are looked up, never joined into a path: an item or equipment
// name must be a template shipped under "drops/", the skin a player sheet; anything
// else is left out with a warning.
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerData.h"
#include "engine/engine.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"

class AudioController;
class _GameController;

class saveLoad : public eng::Behaviour {
  ENG_TYPE(saveLoad)

  // ---- the whole run ----
  static eng::Ref<saveLoad> instance;
  static std::string slot;  // the current slot's key; "savegame1" at program start
  static bool carregando;   // continue requested; the game controller clears it

  // ---- scene data ----
  std::string idioma;  // the language label (kLanguageLabels)
  // [0] to [2] the filled-slot panels of slots 1 to 3, [3] to [5] their empty-slot panels.
  std::vector<eng::Ref<eng::GameObject>> panelslot;
  // Per slot: level, explored percentage, play time, prisoners freed.
  std::vector<eng::Ref<eng::ui::Text>> textInfoSlot1;
  std::vector<eng::Ref<eng::ui::Text>> textInfoSlot2;
  std::vector<eng::Ref<eng::ui::Text>> textInfoSlot3;
  // Per slot: the eight armour icons (boots, gloves, helmet, breastplate, cape,
  // necklace, ring, earrings).
  std::vector<eng::Ref<eng::GameObject>> coletaveisSlot1;
  std::vector<eng::Ref<eng::GameObject>> coletaveisSlot2;
  std::vector<eng::Ref<eng::GameObject>> coletaveisSlot3;
  // Per slot: the ten heart containers.
  std::vector<eng::Ref<eng::GameObject>> heaths1;
  std::vector<eng::Ref<eng::GameObject>> heaths2;
  std::vector<eng::Ref<eng::GameObject>> heaths3;
  eng::Ref<::AudioController> AudioController;  // the object "_AudioController", found at start-up

  // Kept for the options screen and the console builds; nothing here reads them.
  int counter = 0;
  int saveData = 0;
  int loadData = 0;
  static constexpr int saveDataVersion = 1;
  static constexpr int saveDataSize = 8;
  static constexpr const char* DirName = "MySave";

  // The ten language labels `idioma` may hold.
  static const std::vector<std::string> kLanguageLabels;

  void awake() override;
  void start() override;
  void onDestroy() override;

  // Writes the language record "lang" with the keeper's `idioma`.
  void savelinguagem();
  // Shows each slot's filled or empty panel and writes the filled ones' summaries.
  void slotcheck();
  void removeslot1();
  void removeslot2();
  void removeslot3();
  // Writes the game controller's state into the current slot.
  void Save();
  // Reads the current slot into the game controller; without a usable record nothing
  // changes.
  void Load();
  void ResetSaveData();

  // The bed save sequence (8.5 s), on the keeper.
  eng::Routine savecutscene();
  // The continue sequence (4.6 s), run by the game controller as its own routine: its
  // first step loads the slot. Only that first step uses the keeper.
  eng::Routine loadcutscene();

  // The application data directory path of a file name + ".json"; empty (with a
  // warning) for a name that would leave the folder.
  static std::string GetSaveFilePath(const std::string& name);

  // ---- the record's checks, shared with the tests and the fuzz target ----
  // Why a stored value cannot be read as a record, or empty when it can (then `out`
  // holds it).
  static std::string readRecord(const eng::StoredValue& value, PlayerData& out);
  // Gives the indexed arrays their scene sizes: `savePosition` exactly 3 (missing
  // entries from `scenePosition`), `quests` and `orientacao` at least the scene's
  // sizes (padded with false). One warning per array that needed it, naming `key`.
  static void fitArrays(PlayerData& data, std::string_view key, const std::vector<float>& scenePosition,
                        size_t questCount, size_t orientacaoCount);
  // The templates shipped under "drops/".
  static std::vector<std::string> shippedItems();
  // Whether a sheet name is one of the player's skin sheets.
  static bool isPlayerSheet(std::string_view sheet);

 private:
  static std::string slotKey(int n);
  void removeSlot(int n);
  void fillSummary(int n, const PlayerData* data);
  // Stores and flushes; logs the text + " salvo", or an error. Returns whether saved.
  bool store(const std::string& key, const std::string& text);
  void takeFrom(const _GameController& gc, PlayerData& data) const;
  void giveTo(_GameController& gc, PlayerData& data) const;
  void applySkin(const std::string& sheet) const;
  void detectLanguage();
  void readLanguageRecord();

  bool duplicate_ = false;
};
