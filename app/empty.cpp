// Keeps the game library non-empty while a subsystem folder has no sources yet.
namespace {
[[maybe_unused]] int gameLibraryAnchor = 0;
}
