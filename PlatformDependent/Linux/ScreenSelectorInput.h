#pragma once
// Re-binding input axes from the configuration dialog: the rows it shows and
// the bindings stored in the player preferences.

// The description and current keys of a row, each cut to fit its
// 8192-byte buffer; empty texts for a row that does not exist.
void GetAxisDescription(int row, char* name, char* primary, char* secondary);
// Waits for the key, button or axis to bind to the row; true when a binding
// was stored.
bool DoAxisConfigurationDialog(int row, bool secondary);
// Applies the stored bindings to the input manager's axes.
void LoadUserConfiguredInput();
