#!/usr/bin/env bash
# The deal library as a Slurm array job: one shard per array task, each on one node's cores.
#   sbatch --array=0-7 tools/jobs/generate-library.sbatch        (8 shards)
# Every task writes its own tree $WORK/shard-<K>; when all are done, join them on any machine:
#   solitaire-tool merge $WORK/shard-* --out $WORK/merged && solitaire-tool pack --from $WORK/merged --library ...
# A task that is cut off (time limit, pre-emption) continues where it was when resubmitted with
# the same array index: `sbatch --array=3 ...`.
#SBATCH --job-name=deal-library
#SBATCH --cpus-per-task=16
#SBATCH --time=00:30:00
#SBATCH --output=deal-library-%A_%a.log
set -euo pipefail
TOOL=${TOOL:-build/app/solitaire-tool}
WORK=${WORK:-$PWD/build-library}
SEED=${SEED:-20261223}
SHARDS=${SLURM_ARRAY_TASK_COUNT:?run as an array job: sbatch --array=0-N}
K=${SLURM_ARRAY_TASK_ID:?run as an array job}
# Slurm numbers tasks from --array's first index; the shards need 0 ... N-1.
K=$((K - ${SLURM_ARRAY_TASK_MIN:-0}))
export SOLITAIRE_DATA_DIR=$WORK/shard-$K/data SOLITAIRE_DOCUMENTS_DIR=$WORK/shard-$K/documents
exec "$TOOL" autogen --seed "$SEED" --threads "${SLURM_CPUS_PER_TASK:-1}" --shard "$K/$SHARDS" --out "$WORK/shard-$K"
