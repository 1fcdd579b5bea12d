#pragma once
// Starting the first scene (build index 0) once the engine is up, and the
// wait step of the preload manager's blocking waits. Main thread.

class AsyncOperation;

// The load operation when asynchronous (the caller holds its creation
// reference), else null; null also when a VR device shows its own splash
// screen and starts the scene itself.
AsyncOperation* PlayerLoadFirstScene(bool asynchronous);
// Empties the "DontDestroyOnLoad" scene and resets time first, so a restart
// begins without what an earlier start kept and the first frame's time is 0.
AsyncOperation* PlayerStartFirstScene(bool asynchronous);

// The calling thread sleeps 10 ms.
void SceneLoadingLoop();
