/*
 * Joins menu, then stage, then jingle tracks into one list, keeping each group's order.
 */
#include "sound/Music.h"

MusicTracks musicTracks() {
    MusicTracks all = menuTracks();
    for (MusicTracks part : {stageTracks(), jingleTracks()})
        for (auto& track : part) all.push_back(std::move(track));
    return all;
}
