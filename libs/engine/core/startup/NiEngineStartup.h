// Start-up of the engine core by one explicit call, made by the program before it creates any
// engine object or reads any file. Everything that would otherwise hang on static
// constructors spread over many files (whose order is undefined) happens here, in a fixed order:
//   1. the square-root table of the maths,
//   2. processor detection and the choice of the transform routines,
//   3. registration of every loadable core class with the loader registry
//      (NiRegisterCoreClasses, one line per class),
//   4. a plain image converter becomes the current one (and reads the source textures'
//      image files) until the application installs its own.
//   5. the default property of each property type, which every property state starts from;
//      made here, they are part of the program's first object count, not of a run's.
// Libraries above the core (animation, particles, collision) register their classes and key
// types in their own start-up function, which the program calls right after this one.
// Type records and the maths constants need no start-up: they are constant data.
#pragma once

// Runs the steps once; later calls do nothing.
void NiEngineStartup();
bool NiIsEngineStarted();

// Registers the create function of every loadable class of the engine core.
void NiRegisterCoreClasses();
