#pragma once
// The script side of text assets: a script's new TextAsset(text) gets its
// native asset here.

struct _MonoObject;
struct _MonoString;

void TextAsset_CUSTOM_Internal_CreateInstance(_MonoObject* self, _MonoString* text);

void RegisterTextAssetBindings();
