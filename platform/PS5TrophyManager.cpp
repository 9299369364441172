/*
 * Defines the shared manager pointer as null, which Instance() returns unchanged.
 */
#include "platform/PS5TrophyManager.h"

PS5TrophyManager* PS5TrophyManager::m_instance = nullptr;
