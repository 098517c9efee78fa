# Sourced by the game's whole-program checks: a scratch copy of the program's asset tree and
# player folders of its own, so that a check can change what it needs and leaves nothing.
#
#   scratch_tree PROGRAM   PROGRAM made absolute; WORK a temporary folder, removed at exit
#                          unless KEEP_WORK is set; A = $WORK/res/assets, the tree beside
#                          PROGRAM linked file by file (remove a link before writing a file).
#                          The engine's resource, user, common and desktop folders are set
#                          there, and the program runs windowed with SDL's dummy audio.
scratch_tree() {
  PROGRAM=$(realpath "$1")
  WORK=$(mktemp -d)
  if [ -z "${KEEP_WORK:-}" ]; then trap 'rm -rf "$WORK"' EXIT; else echo "work: $WORK"; fi
  mkdir -p "$WORK/res"
  cp -rs "$(realpath "$(dirname "$PROGRAM")/assets")" "$WORK/res/assets"
  A=$WORK/res/assets
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} windowed=1
  export KESTRELIX_RESOURCE_DIR=$WORK/res KESTRELIX_USER_DIR=$WORK/user KESTRELIX_COMMON_DIR=$WORK/common
  export KESTRELIX_DESKTOP_DIR=$WORK/desktop
  # The movie host may take minutes to start on a machine running many checks at once: the
  # game's own half minute would skip the movies there.
  export KESTRELIX_MOVIE_HOST_WAIT=${KESTRELIX_MOVIE_HOST_WAIT:-300}
}
