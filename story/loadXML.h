#pragma once
// A scene's own text loader: the five text lists of the current language, read at
// creation and again on `loaddialogoData` (the options screen reloads it after a
// language change), a few labels it fills, and the cue methods that animation events
// and button calls of scene data use (dialogue lines, music, scene changes).
//
// A reload replaces the lists whole, or, when the file cannot be read, keeps them and
// the labels as they were (one error naming the file and why); a first load that fails
// reads the English file instead.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input_actions.h"
#include "engine/ui/canvas.h"

class AudioController;

class loadXML : public eng::Behaviour {
  ENG_TYPE(loadXML)

  int id = 0;   // menu entry shown by txtcortar1
  int id2 = 0;  // menu entry shown by textcortar3
  eng::Ref<eng::ui::Text> txtcortar1;
  eng::Ref<eng::ui::Text> textcortar2;  // the key of the "confirm" action
  eng::Ref<eng::ui::Text> textcortar3;
  std::string NomeDoXml;  // the language code of the file read
  std::vector<std::string> dialogos;
  std::vector<std::string> dialoQuemFala;
  std::vector<std::string> itensName;
  std::vector<std::string> itensdescricao;
  eng::Ref<eng::ui::Text> textchat;  // the scene's dialogue line, driven by the cues
  int linhaDoTexto = 0;              // the cues' line in dialogos
  std::string SceneName = "Titulo";  // loaded by changeScene()
  std::vector<std::string> menu;
  eng::Ref<::AudioController> AudioController;  // found at creation
  eng::InputAction* confirm = nullptr;
  std::shared_ptr<eng::InputActionAsset> inputActions;  // "InputController"
  eng::Ref<eng::ui::Image> iconJoy;  // pad glyph beside textcortar2
  // The key-glyph check that textcortar2 is handed to; without one the label keeps
  // the key's text.
  eng::Ref<eng::Behaviour> checkJoystickIcon;

  void awake() override;

  // Reads the file of NomeDoXml into the lists and refills the labels.
  void loaddialogoData();
  // Writes labelText followed by the action's first key ("Space", no device name) into
  // keyText. An action that is none or has no binding gets one warning.
  void UpdateCurrentKeyText(eng::InputAction* action, const eng::Ref<eng::ui::Text>& keyText,
                            const std::string& labelText, const eng::Ref<eng::ui::Image>& icon);
  // Whether a set of lists was read.
  bool loaded() const { return loaded_; }

  // ---- cues ----
  void proximoTexto();
  void textoBranco();
  void changeScene();
  void confirmHome();
  void tocamusica();
  void tocamusicaMulher();
  void mudoMusica();
  void diminuemusica();

 private:
  void switchTrack(int track);
  bool loaded_ = false;
  std::string loadedCode_;  // the code of the lists held
};
