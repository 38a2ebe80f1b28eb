# Bad-input cases of the second round: language files: what they may set, how they are read, how large they may be.
# Sourced by try-bad-input.sh, which defines the helpers used here.

CASES+=(
)
