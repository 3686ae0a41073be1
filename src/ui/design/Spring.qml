import QtQuick

// A spring given as its response (seconds per oscillation) and damping fraction (1 = no
// overshoot), as a unit-mass spring with stiffness (2π ÷ response)² and damping
// 4π × fraction ÷ response. Qt advances its springs in steps of 16 ms, so both are given per
// step.
SpringAnimation {
    property real response: 0.35
    property real dampingFraction: 1.0

    spring: Math.pow(2 * Math.PI / response, 2) * 0.016
    damping: Math.min(1, 4 * Math.PI * dampingFraction / response * 0.016)
    epsilon: 0.002
}
