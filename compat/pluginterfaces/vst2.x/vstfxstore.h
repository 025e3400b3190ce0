// Preset-bank records of the VST 2 "fxp/fxb" file format, written from their published layout.
//
// JUCE's VST3 wrapper, built to replace a VST2 plug-in, stores its state inside such a bank so
// that hosts can hand projects saved with the VST2 plug-in to the VST3 one. It includes this file
// inside its own namespace, so it must stay self-contained: no includes, plain 32-bit fields,
// every integer big-endian in the stream (the wrapper does the byte swapping).
#pragma once

typedef int VstInt32;

// One program (a ".fxp" record): opaque chunk or an array of parameter values.
struct fxProgram
{
    VstInt32 chunkMagic;   // 'CcnK'
    VstInt32 byteSize;     // size of this record, excluding chunkMagic and byteSize
    VstInt32 fxMagic;      // 'FxCk' (parameters) or 'FPCh' (opaque chunk)
    VstInt32 version;
    VstInt32 fxID;         // the plug-in's unique ID
    VstInt32 fxVersion;
    VstInt32 numParams;
    char prgName[28];

    union
    {
        float params[1];
        struct
        {
            VstInt32 size;
            char chunk[1];
        } data;
    } content;
};

// A bank of programs (a ".fxb" record): programs or one opaque chunk for the whole plug-in.
struct fxBank
{
    VstInt32 chunkMagic;   // 'CcnK'
    VstInt32 byteSize;     // size of this record, excluding chunkMagic and byteSize
    VstInt32 fxMagic;      // 'FxBk' (programs) or 'FBCh' (opaque chunk)
    VstInt32 version;
    VstInt32 fxID;
    VstInt32 fxVersion;
    VstInt32 numPrograms;
    VstInt32 currentProgram;   // version 2 banks only
    char future[124];

    union
    {
        fxProgram programs[1];
        struct
        {
            VstInt32 size;
            char chunk[1];
        } data;
    } content;
};
