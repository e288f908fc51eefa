#pragma once
// The front-end's side of the engine's one entry point.

#include <korva/korva.h>

namespace korva::front {

// Copies the six values into a parameter block in slot order, masks it and
// calls the engine; returns the engine's result unchanged.
int32_t CallRepairEngine(const char16_t* srcText, const TOptionsStruct* options, uintptr_t reserved,
                         const char16_t* dstText, RepairCallback callback, uintptr_t userData);

// The engine's callback. userData points at a variable holding the worker. The
// stop query is answered from the worker's stop request; every other message
// goes synchronously to the main window's message window, and the engine gets
// 0 for it. Returns -1 for a non-zero answer, else 0.
int32_t EngineCallback(int32_t msg, uintptr_t wparam, uintptr_t userData);

}  // namespace korva::front
