#pragma once
// The game manager's play state. Only Ready and Playing are ever entered.
enum class InitState : int { Ready = 0, Playing = 1, Lose = 2, Win = 3 };
