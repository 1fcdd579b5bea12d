#pragma once
// The internal calls of "Ozmar.Thrax.LowLevel.ThraxCompilerService"; each
// runs on the main thread outside serialization, else the script gets the
// call's name as the error.

void RegisterThraxCompilerServiceBindings();
