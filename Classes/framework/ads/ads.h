// The ads library's map (kri_framework_ads): the native side of the ads mediation lands here. Empty for now.
//
// May use: platform, tables, net, util, save (and what they may use).
#pragma once
