#pragma once
// A script component's method run by name after a delay, once or every
// repeatRate seconds, through the delayed call manager: the scripts' Invoke,
// CancelInvoke and IsInvoking. Each pending call owns a copy of the name,
// freed when the call is done, cancelled or dropped with its behaviour. Only
// the behaviour's existence and instance matter: a disabled behaviour or an
// inactive game object still runs its invokes. Main thread.

class MonoBehaviour;

// The call is due time seconds from now; repeatRate 0 runs it once.
void InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float time, float repeatRate);
// The pending invokes of exactly this name (case-sensitive).
void CancelInvoke(MonoBehaviour& behaviour, const char* methodName);
void CancelInvoke(MonoBehaviour& behaviour);
bool IsInvoking(MonoBehaviour& behaviour);
bool IsInvoking(MonoBehaviour& behaviour, const char* methodName);
