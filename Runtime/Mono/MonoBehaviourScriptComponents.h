#pragma once
// What adding and destroying components asks of script components, answered
// by the script assets, the attribute caches and MonoBehaviour. Installed
// while the MonoBehaviour class is initialised.

void InstallMonoBehaviourScriptComponentInterface();
void RemoveMonoBehaviourScriptComponentInterface();
