#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private Xvfb display: under_xvfb.sh PROGRAM [ARGS...]
source "$(dirname "$0")/xvfb_lib.sh"
"$@"
