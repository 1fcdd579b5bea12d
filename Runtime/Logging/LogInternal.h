#pragma once
// Internal to Runtime/Logging: what the console part needs of the entry's state.

// Frees the clean log handler list (a later registration creates it again).
void ReleaseCleanLogEntryHandlers();
