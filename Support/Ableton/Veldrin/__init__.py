# Veldrin's control-surface script for Ableton Live. Live loads this package when the user
# chooses "Veldrin" as a Control Surface; the Veldrin app installs it into the user library.
from .Veldrin import Veldrin


def create_instance(c_instance):
    return Veldrin(c_instance)
