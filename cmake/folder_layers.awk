# Places a source folder in its layer of cmake/folder_layers.txt, for scripts/check-includes and cmake/Tessarel.cmake
# alike, so that the include check and the library dependencies cannot disagree. Read the layer file first; with
# -v folders="A B ..." it prints the layer of each folder, one a line, 0 for a folder it cannot place.

function layersDir(path) { sub(/\/[^\/]*$/, "", path); return path }
function layersBase(path) { sub(/^.*\//, "", path); return path }

# A tier line opens the next subsystem; every other line is the next layer of the open one, or more of the layer
# before where it starts with "+".
function layersLine(    count, words, i) {
  count = split($0, words, " ")
  if (count == 0) return
  if (words[1] == "tier") {
    layersTier++
    layersLayer = 0
    for (i = 2; i <= count; i++) {
      layersRoots++
      layersRootPattern[layersRoots] = words[i]
      gsub(/\*/, "[^/]*", layersRootPattern[layersRoots])
      layersRootPattern[layersRoots] = "^" layersRootPattern[layersRoots] "$"
      layersRootTier[layersRoots] = layersTier
    }
    return
  }
  if (words[1] != "+") layersLayer++
  for (i = (words[1] == "+") ? 2 : 1; i <= count; i++) {
    if (words[i] ~ /\//) layersPath[words[i]] = layersTier * 100 + layersLayer
    else layersName[layersTier, words[i]] = layersTier * 100 + layersLayer
  }
}

# The layer of FOLDER: that of the folder itself where a path places it, else that of the nearest of itself and its
# parents inside its tier whose name is a kind of the tier; a tier's own folder takes ".". 0 when none places it.
function layerOf(folder,    probe, root, tier, i) {
  if (folder in layersPath) return layersPath[folder]
  for (probe = folder; probe != "" && !tier; probe = (probe ~ /\//) ? layersDir(probe) : "")
    for (i = 1; i <= layersRoots; i++) if (probe ~ layersRootPattern[i]) { root = probe; tier = layersRootTier[i] }
  if (!tier) return 0
  if (folder == root) return ((tier, ".") in layersName) ? layersName[tier, "."] : 0
  for (probe = folder; probe != root; probe = layersDir(probe))
    if ((tier, layersBase(probe)) in layersName) return layersName[tier, layersBase(probe)]
  return 0
}

# Whether a path places FOLDER by hand rather than by its kind.
function layerByHand(folder) { return folder in layersPath }

FILENAME ~ /folder_layers\.txt$/ { if ($0 !~ /^[ \t]*#/) layersLine(); next }

END {
  if (folders != "") {
    count = split(folders, list, " ")
    for (i = 1; i <= count; i++) print layerOf(list[i])
  }
}
