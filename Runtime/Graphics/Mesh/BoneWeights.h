#pragma once
// Per-vertex skinning weights: four weights, then the four bones they move.

#include <stdint.h>

struct BoneWeights4
{
    float weight[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    int32_t boneIndex[4] = { 0, 0, 0, 0 };

    static const char* GetTypeString() { return "BoneWeights4"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};

static_assert(sizeof(BoneWeights4) == 32, "four weights and four bone indices");
