"""The folders every sync test starts from."""
import os


def data_and_set(folder):
    """The data folder in folder and the path of its standard card set, whose folder is made."""
    data = os.path.join(folder, "data")
    card_set = os.path.join(data, "C", "PLANOX", "CARDFILE", "STANDARD.DTA")
    os.makedirs(os.path.dirname(card_set))
    return data, card_set
