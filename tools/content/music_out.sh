# Sourced by make-content.sh and check_remake.sh: where each composed piece of music goes
# under the asset tree (music_out NAME prints the path), so both place it alike.
music_out() {
  case "$1" in
    concentationbg) echo "Concentration/Audio/music/concentationbg.ogg" ;;
    mastermindbg) echo "Mastermind/Sound/mastermindbg.ogg" ;;
    mrw|qv) echo "Splash/$1.ogg" ;;
    *) echo "HiddenObject/Audio/Music/$1.ogg" ;;
  esac
}
