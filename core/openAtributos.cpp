/*
 * Input callbacks registered at start-up turn the two actions into changes of the game
 * controller's state. CurrentState decides what a press does; atributosAberto mirrors it, and
 * update lowers the flag once the state has moved on. Opening asks the controller first and writes
 * the captions only if the state shows that it agreed. Closing goes to the controller's object as
 * a message.
 */
#include "core/openAtributos.h"

#include "core/_GameController.h"
#include "core/GameState.h"
#include "engine/log/drop_errors.h"

namespace {
constexpr int kDescription = 45;  // menu: before a button is chosen
constexpr int kHeading = 43;      // menu
constexpr int kPointsCaption = 44;  // menu
constexpr const char* kActionsAsset = "InputController";
constexpr const char* kExit = "atributoExit";

// An index outside the loaded menu gives an empty string, so a short list blanks a caption instead
// of reading past its end.
std::string menuText(const ::_GameController& gc, int index) {
  if (index >= 0 && static_cast<size_t>(index) < gc.menu.size()) return gc.menu[static_cast<size_t>(index)];
  eng::warnOnce("openAtributos.menu", eng::str("openAtributos: no menu text ", index, " (", gc.menu.size(), " loaded)"));
  return {};
}

void setText(const eng::Ref<eng::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

ENG_REFLECT(openAtributos) {
  r.field("atributosAberto", &openAtributos::atributosAberto);
  r.field("textos", &openAtributos::textos);
  r.method("OnAtributosPerformed", &openAtributos::OnAtributosPerformed);
  r.method("OnBackPerformed", &openAtributos::OnBackPerformed);
}

void openAtributos::start() {
  _GameController = eng::rt().findObjectOfType<::_GameController>();
  inputActions = eng::InputActionAsset::load(kActionsAsset);
  if (!inputActions) return;
  // An asset without maps gives no warning here, just a null action, which gets no callback below.
  auto find = [this](const char* name) {
    eng::InputAction* a = inputActions->findAction(name);
    if (a) a->enable();
    else if (!inputActions->maps().empty())
      eng::logWarning("openAtributos: no input action '", name, "' in ", kActionsAsset);
    return a;
  };
  atributosAction = find("atributos");
  back = find("cancel");
  using Ctx = eng::InputCallbackContext;
  if (atributosAction)
    atributosAction->onPerformed(this, [this](const Ctx&) {
      eng::dropErrors("openAtributos.atributos", [&] { OnAtributosPerformed(); });
    });
  if (back)
    back->onPerformed(this, [this](const Ctx&) { eng::dropErrors("openAtributos.cancel", [&] { OnBackPerformed(); }); });
}

// The screen is open exactly while the controller shows it: a close by any other
// path (the on-screen button, the controller's own close) leaves no stale flag.
void openAtributos::update() {
  if (atributosAberto && _GameController && _GameController->CurrentState != GameState::ATRIBUTOS)
    atributosAberto = false;
}

::_GameController* openAtributos::controller() {
  if (!_GameController) _GameController = ::_GameController::instance;
  if (!_GameController) eng::warnOnce("openAtributos.gc", "openAtributos: no game controller");
  return _GameController.get();
}

void openAtributos::OnAtributosPerformed() {
  eng::logDebug("apertou atributos");
  ::_GameController* gc = controller();
  if (!gc) return;
  // The controller's state is asked, not the flag, so the action also closes a screen that another
  // path opened.
  if (gc->CurrentState == GameState::ATRIBUTOS) {
    atributosAberto = false;
    gc->gameObject().sendMessage(kExit);
    return;
  }
  if (gc->CurrentState != GameState::GAMEPLAY || atributosAberto) return;
  gc->openAtributos();
  // The state is read again because the call's result is not used: captions and flag must not
  // change for a screen that stayed shut.
  if (gc->CurrentState != GameState::ATRIBUTOS) return;  // refused: nothing is shown
  atributosAberto = true;
  setText(gc->textAtributoDescricao, menuText(*gc, kDescription));
  if (textos.size() > 0) setText(textos[0], menuText(*gc, kHeading));
  if (textos.size() > 1) setText(textos[1], menuText(*gc, kPointsCaption));
  if (textos.size() < 2) eng::warnOnce("openAtributos.textos", "openAtributos: textos needs two labels (heading, points)");
  gc->textAtributo();
}

void openAtributos::OnBackPerformed() {
  ::_GameController* gc = controller();
  // The options screen also listens to "cancel" by default, so a press outside this screen must do
  // nothing here.
  if (!gc || gc->CurrentState != GameState::ATRIBUTOS) return;
  atributosAberto = false;
  gc->gameObject().sendMessage(kExit);
}
